# The program loads the MariaDB/MySQL client library at run time from the
# one file "libmysql55.so" ("libmysql55.dll" on Windows) beside its
# executable. On Linux the build puts that name in the runtime folder as a
# link to the system's client library; on Windows it copies there the
# Connector/C DLL cross-built by scripts/build-windows.sh (QE_CLIENT_PREFIX).
file(MAKE_DIRECTORY "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
if(WIN32)
  set(QE_CLIENT_PREFIX "" CACHE PATH "Install prefix of the cross-built MariaDB Connector/C")
  find_file(QE_CLIENT_DLL libmariadb.dll PATHS "${QE_CLIENT_PREFIX}/lib/mariadb" "${QE_CLIENT_PREFIX}/lib"
            NO_DEFAULT_PATH REQUIRED)
  # The import library: the test support talks to the server through it.
  find_file(QE_SYSTEM_CLIENT_LIBRARY_REAL liblibmariadb.dll.a libmariadb.dll.a
            PATHS "${QE_CLIENT_PREFIX}/lib/mariadb" "${QE_CLIENT_PREFIX}/lib" NO_DEFAULT_PATH REQUIRED)
  find_path(QE_CLIENT_INCLUDE_DIR mysql.h PATHS "${QE_CLIENT_PREFIX}/include/mariadb" NO_DEFAULT_PATH REQUIRED)
  set(QE_CLIENT_LIBRARY_NAME "libmysql55.dll")
  set(QE_CLIENT_LIBRARY_LINK "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${QE_CLIENT_LIBRARY_NAME}")
  file(COPY_FILE "${QE_CLIENT_DLL}" "${QE_CLIENT_LIBRARY_LINK}" ONLY_IF_DIFFERENT)
  # Under its own name too, for the programs linked to it (the test support).
  file(COPY_FILE "${QE_CLIENT_DLL}" "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/libmariadb.dll" ONLY_IF_DIFFERENT)
  return()
endif()

find_library(QE_SYSTEM_CLIENT_LIBRARY
  NAMES libmariadb.so.3 mariadb
  PATHS /usr/lib/x86_64-linux-gnu /usr/lib64 /usr/lib
  REQUIRED)
get_filename_component(QE_SYSTEM_CLIENT_LIBRARY_REAL "${QE_SYSTEM_CLIENT_LIBRARY}" REALPATH)
find_path(QE_CLIENT_INCLUDE_DIR mysql.h PATH_SUFFIXES mariadb mysql REQUIRED)

set(QE_CLIENT_LIBRARY_NAME "libmysql55.so")
set(QE_CLIENT_LIBRARY_LINK "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${QE_CLIENT_LIBRARY_NAME}")
file(CREATE_LINK "${QE_SYSTEM_CLIENT_LIBRARY_REAL}" "${QE_CLIENT_LIBRARY_LINK}" SYMBOLIC)
