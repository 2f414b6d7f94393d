# The version and build date the about box shows, compiled into one source file. The date is
# taken when the project is configured, in UTC; CMake's TIMESTAMP takes SOURCE_DATE_EPOCH
# instead when it is set, so a rebuild of the same source is byte-identical.
string(TIMESTAMP qp_build_date "%d %b %Y %H:%M" UTC)
# "d mmm yyyy h:nn": no leading zero on the day or the hour.
string(REGEX REPLACE "^0" "" qp_build_date "${qp_build_date}")
string(REGEX REPLACE " 0([0-9]:)" " \\1" qp_build_date "${qp_build_date}")
set(qp_patch 0)
if(PROJECT_VERSION_PATCH)
  set(qp_patch ${PROJECT_VERSION_PATCH})
endif()
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/app/BuildInfo.cpp PROPERTIES COMPILE_DEFINITIONS
  "QP_VERSION_MAJOR_MINOR=\"${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}\";QP_VERSION_PATCH=${qp_patch};QP_BUILD_DATE=\"${qp_build_date}\"")
