-- Email sign-ins with the right password (each one hashes on the server's worker pool).
local common = dofile(os.getenv("BENCH_LUA") .. "/common.lua")
local accounts, counter
setup = common.setup
done = common.done

function init(args)
  accounts = {}
  for _, line in ipairs(common.lines(args[1])) do
    local email, password = line:match("([^\t]+)\t(.+)")
    accounts[#accounts + 1] = '{"email":"' .. email .. '","password":"' .. password .. '"}'
  end
  counter = (thread_number or 0) * 7919
end

function request()
  counter = counter + 1
  return wrk.format("POST", "/v1/auth/email", { ["Content-Type"] = "application/json" },
                    accounts[counter % #accounts + 1])
end
