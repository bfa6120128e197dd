-- wrk script: requests the paths listed in a file (one per line), round robin.
-- Usage: wrk ... -s paths.lua URL -- paths.txt
local paths = {}
local next_index = 0

function init(args)
  for line in io.lines(args[1]) do
    if #line > 0 then paths[#paths + 1] = line end
  end
end

function request()
  next_index = next_index % #paths + 1
  return wrk.format("GET", paths[next_index])
end
