# A stand-in app library the real program loads in the runner tests: it
# reports what it was given and closes the window after its first frame.
add_library(velmora_probe_app SHARED ${CMAKE_CURRENT_LIST_DIR}/probe_app/probe_app.cpp)
target_link_libraries(velmora_probe_app PRIVATE velmora_engine_api Qt6::Quick)
set_target_properties(velmora_probe_app PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/probe_app)
add_dependencies(${name} velmora_probe_app velmora_pos)
target_compile_definitions(${name} PRIVATE
  VELMORA_PROBE_APP="$<TARGET_FILE:velmora_probe_app>"
  VELMORA_ENGINE_LIBRARY="$<TARGET_FILE:velmora_engine>"
  VELMORA_POS_PROGRAM="$<TARGET_FILE:velmora_pos>")
# The Windows runner, cross-built with mingw-w64 and run under wine on a
# virtual display (skipped where wine is missing).
add_test(NAME Win32Runner.UnderWine
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/win32/run_under_wine.sh ${CMAKE_BINARY_DIR}/win32-runner)
# It cross-builds the runner before it runs it, the longest entry of a
# clean clone's ctest: started first, not alone at the end.
set_tests_properties(Win32Runner.UnderWine PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300 COST 40)
# The built till on a virtual display against the fake back end, started,
# started again and closed as a person does it.
add_test(NAME InstalledTill.UnderXvfb
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/installed_till_under_xvfb.sh ${VELMORA_BIN_DIR})
set_tests_properties(InstalledTill.UnderXvfb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
