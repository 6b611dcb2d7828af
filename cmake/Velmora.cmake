# Shared build helpers.

# Qt 6.4's generated QML type registrations (<target>_qmltyperegistrations.cpp)
# include every registered header by its bare file name. Only that one
# generated file gets every header folder below ROOT as an include folder:
# hundreds of folders on every compile line cost each #include a search
# through all of them. Header names are therefore unique across src/app, and
# code includes project headers by their path from src/app.
function(velmora_qml_registration_include_dirs target root)
  file(GLOB_RECURSE _headers CONFIGURE_DEPENDS ${root}/*.h)
  set(_dirs "")
  foreach(_h IN LISTS _headers)
    get_filename_component(_d ${_h} DIRECTORY)
    list(APPEND _dirs ${_d})
  endforeach()
  list(REMOVE_DUPLICATES _dirs)
  string(TOLOWER "${target}_qmltyperegistrations.cpp" _registrations)
  get_target_property(_bin ${target} BINARY_DIR)
  set_source_files_properties(${_bin}/${_registrations} TARGET_DIRECTORY ${target} PROPERTIES
    INCLUDE_DIRECTORIES "${_dirs}"
    SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

