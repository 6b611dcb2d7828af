# Shared build helpers.

# Every directory below ROOT that holds a header becomes an include directory
# of TARGET: Qt 6.4's generated QML type registrations include headers by bare
# file name. Header names are therefore unique across src/app.
function(velmora_include_header_dirs target root)
  file(GLOB_RECURSE _headers CONFIGURE_DEPENDS ${root}/*.h)
  set(_dirs "")
  foreach(_h IN LISTS _headers)
    get_filename_component(_d ${_h} DIRECTORY)
    list(APPEND _dirs ${_d})
  endforeach()
  list(REMOVE_DUPLICATES _dirs)
  target_include_directories(${target} PRIVATE ${_dirs})
endfunction()
