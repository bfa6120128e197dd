# The tests' temporary folder: MODE=prepare empties it before the first test, MODE=check
# fails after the last one, naming whatever a test left in it.
if(MODE STREQUAL "prepare")
  file(REMOVE_RECURSE ${DIR})
  file(MAKE_DIRECTORY ${DIR})
  return()
endif()
file(GLOB left RELATIVE ${DIR} LIST_DIRECTORIES true ${DIR}/* ${DIR}/.*)
list(REMOVE_ITEM left . ..)
file(REMOVE_RECURSE ${DIR})
if(left)
  list(JOIN left ", " names)
  message(FATAL_ERROR "tests left these behind in their temporary folder ${DIR}: ${names}")
endif()
