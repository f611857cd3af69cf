# Checks the includes of one unit: run as `cmake -DLAYERS=<layers.cmake> -DUNIT=<unit> -DSTAMP=<file>
# -P CheckLayers.cmake`. Every `#include "..."` of the unit's files that names a header of some library
# must name one of the unit itself or of a unit it uses; otherwise the check fails and lists each
# offending line. On success it touches STAMP.
cmake_minimum_required(VERSION 3.25)
include(${LAYERS})

string(MAKE_C_IDENTIFIER "${UNIT}" id)
set(allowed ${UNIT} ${UNIT_${id}_USES})

# The first folders of every unit: an include that starts elsewhere (a system or generated header) is
# none of the layers' business.
set(roots)
foreach(unit IN LISTS UNITS)
  string(REGEX MATCH "^[^/]+" root "${unit}")
  list(APPEND roots ${root})
endforeach()
list(REMOVE_DUPLICATES roots)

set(faults)
foreach(file IN LISTS UNIT_${id}_FILES)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  file(RELATIVE_PATH shown ${UNINSTALL_SOURCE_DIR} ${file})
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" header "${line}")
    string(REGEX MATCH "^[^/]+" root "${header}")
    if(NOT root IN_LIST roots)
      continue()
    endif()
    # The header belongs to the deepest unit whose folder holds it.
    set(owner "")
    set(ownerLength 0)
    foreach(unit IN LISTS UNITS)
      string(FIND "${header}" "${unit}/" at)
      string(LENGTH "${unit}" length)
      if(at EQUAL 0 AND length GREATER ownerLength)
        set(owner ${unit})
        set(ownerLength ${length})
      endif()
    endforeach()
    if(owner STREQUAL "")
      list(APPEND faults "${shown}: includes \"${header}\", which lies in no library or area")
    elseif(NOT owner IN_LIST allowed)
      list(APPEND faults "${shown}: includes \"${header}\" of ${owner}, which ${UNIT} does not use")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " faults)
  list(JOIN UNIT_${id}_USES ", " uses)
  if(uses STREQUAL "")
    set(uses "nothing")
  endif()
  message(FATAL_ERROR "${UNIT} reaches past its layer:\n  ${faults}\n"
                      "${UNIT} uses ${uses}. Include a lower unit instead, move what both need below "
                      "both, or name the use where the unit is declared if it keeps the uses free of cycles.")
endif()
file(TOUCH ${STAMP})
