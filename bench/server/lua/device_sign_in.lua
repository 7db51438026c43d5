-- Device sign-ins of players that exist already.
local common = dofile(os.getenv("BENCH_LUA") .. "/common.lua")
local devices, counter
setup = common.setup
done = common.done

function init(args)
  devices, counter = common.start(args)
end

function request()
  counter = counter + 1
  local body = '{"device_id":"' .. devices[counter % #devices + 1] .. '"}'
  return wrk.format("POST", "/v1/auth/device", { ["Content-Type"] = "application/json" }, body)
end
