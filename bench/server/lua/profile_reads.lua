-- The profile refresh: inventory and statistics reads, alternating, over all seeded players.
local common = dofile(os.getenv("BENCH_LUA") .. "/common.lua")
local tokens, counter
setup = common.setup
done = common.done

function init(args)
  tokens, counter = common.start(args)
end

function request()
  counter = counter + 1
  local token = tokens[math.floor(counter / 2) % #tokens + 1]
  local path = (counter % 2 == 0) and "/v1/inventory" or "/v1/stats"
  return wrk.format("GET", path, { ["Authorization"] = "Bearer " .. token })
end
