-- The baseline: one file served by nginx, the same bytes as a profile read answers.
local common = dofile(os.getenv("BENCH_LUA") .. "/common.lua")
setup = common.setup
done = common.done

function request()
  return wrk.format("GET", "/answer.json")
end
