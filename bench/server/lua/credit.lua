-- A server function crediting money, spread over all seeded players.
local common = dofile(os.getenv("BENCH_LUA") .. "/common.lua")
local tokens, counter
local body = '{"params":{"amount":1},"log_event":true}'
setup = common.setup
done = common.done

function init(args)
  tokens, counter = common.start(args)
end

function request()
  counter = counter + 1
  local token = tokens[counter % #tokens + 1]
  return wrk.format("POST", "/v1/functions/AddMoney",
                    { ["Authorization"] = "Bearer " .. token, ["Content-Type"] = "application/json" },
                    body)
end
