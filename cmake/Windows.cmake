# What the Windows build (scripts/build-windows.sh) adds: GoogleTest built
# from Debian's source (there is no MinGW package of it), and each program's
# icon, version and manifest.
set(QE_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest's source (Debian's googletest package)")
if(QE_BUILD_TESTS)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  add_subdirectory(${QE_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  if(NOT TARGET GTest::gtest)
    add_library(GTest::gtest ALIAS gtest)
  endif()
endif()

find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(QE_ICON_FILE ${CMAKE_BINARY_DIR}/packaging/quebra-encerrante.ico)
set(qe_icon_pictures)
foreach(size 16 24 32 48 256)
  list(APPEND qe_icon_pictures ${PROJECT_SOURCE_DIR}/src/app/resources/icons/${size}.png)
endforeach()
# Made when configuring: the resource of programs in other folders needs it.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging)
execute_process(
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/packaging/windows/make-ico.py ${QE_ICON_FILE} ${qe_icon_pictures}
  COMMAND_ERROR_IS_FATAL ANY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${qe_icon_pictures})
set(QE_RC_MANIFEST ${CMAKE_BINARY_DIR}/packaging/quebra-encerrante.manifest)
configure_file(packaging/windows/quebra-encerrante.manifest ${QE_RC_MANIFEST} @ONLY)

# qe_windows_program(TARGET "description"): the resource compiled into it.
function(qe_windows_program target description)
  set(QE_RC_NAME ${target})
  set(QE_RC_DESCRIPTION "${description}")
  set(QE_RC_ICON "1 ICON \"${QE_ICON_FILE}\"")
  set(rc ${CMAKE_BINARY_DIR}/packaging/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program.rc.in ${rc} @ONLY)
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${QE_ICON_FILE};${QE_RC_MANIFEST}")
  target_sources(${target} PRIVATE ${rc})
endfunction()
