# Fails on every text of the given QML views that sets its own size instead of taking a font of the kit's
# text styles: a size in Qt's points is a third larger than the kit's points, which the kit's fonts turn
# into the screen's. Run as `cmake -DVIEWS=<file of QML files, one a line> -P QmlTextSizes.cmake`.
file(STRINGS ${VIEWS} views)
execute_process(COMMAND grep -nHE "font\\.(pointSize|pixelSize)|font *\\{|Qt\\.font *\\(" ${views}
  OUTPUT_VARIABLE found RESULT_VARIABLE status)
if(status GREATER 1)
  message(FATAL_ERROR "grep could not read the views (status ${status})")
endif()
if(NOT found STREQUAL "")
  message(FATAL_ERROR "These texts set their own size; give them a font of the kit's text styles "
    "(WindowFonts, or a look's font):\n${found}")
endif()
list(LENGTH views count)
message(STATUS "${count} views take their text sizes from the kit's text styles")
