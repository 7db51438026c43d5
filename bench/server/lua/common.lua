-- Shared by the workload scripts: one value per line from a file, a different starting point
-- for each wrk thread, and wrk's summary printed as one RESULT line for the driver.
local common = {}

function common.lines(path)
  local values = {}
  for line in io.lines(path) do values[#values + 1] = line end
  return values
end

-- The values of the data file named by the script's first argument, and a counter that starts
-- at a different place in each thread.
function common.start(args)
  return common.lines(args[1]), (thread_number or 0) * 7919
end

local threads = 0
function common.setup(thread)
  thread:set("thread_number", threads)
  threads = threads + 1
end

function common.done(summary, latency, requests)
  local seconds = summary.duration / 1e6
  local errors = summary.errors.connect + summary.errors.read + summary.errors.write
                 + summary.errors.timeout
  -- ok_per_s counts the answers that were not errors (a 503 "busy" is not a sign-in).
  io.write(string.format(
    "RESULT requests=%d rps=%.0f ok_per_s=%.0f p50=%.3f p90=%.3f p99=%.3f errors=%d non2xx=%d\n",
    summary.requests, summary.requests / seconds,
    (summary.requests - summary.errors.status) / seconds, latency:percentile(50) / 1000,
    latency:percentile(90) / 1000, latency:percentile(99) / 1000, errors, summary.errors.status))
end

return common
