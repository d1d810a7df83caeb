# The program loads the MariaDB/MySQL client library at run time from the
# one file "libmysql55.so" beside its executable. The build puts that name
# in the runtime folder as a link to the system's client library.
find_library(QE_SYSTEM_CLIENT_LIBRARY
  NAMES libmariadb.so.3 mariadb
  PATHS /usr/lib/x86_64-linux-gnu /usr/lib64 /usr/lib
  REQUIRED)
get_filename_component(QE_SYSTEM_CLIENT_LIBRARY_REAL "${QE_SYSTEM_CLIENT_LIBRARY}" REALPATH)
find_path(QE_CLIENT_INCLUDE_DIR mysql.h PATH_SUFFIXES mariadb mysql REQUIRED)

set(QE_CLIENT_LIBRARY_NAME "libmysql55.so")
set(QE_CLIENT_LIBRARY_LINK "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${QE_CLIENT_LIBRARY_NAME}")
file(MAKE_DIRECTORY "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
file(CREATE_LINK "${QE_SYSTEM_CLIENT_LIBRARY_REAL}" "${QE_CLIENT_LIBRARY_LINK}" SYMBOLIC)
