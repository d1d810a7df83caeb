# QE_SANITIZE builds everything under a sanitizer: `address` is
# AddressSanitizer with UndefinedBehaviorSanitizer, `thread` is
# ThreadSanitizer (scripts/test-sanitizers.sh). A report ends the program
# (no recovery), so a test that provokes one fails. The arithmetic options
# of the main CMakeLists stay as they are: the amounts must come out the
# same under a sanitizer.
set(QE_SANITIZE "" CACHE STRING "Sanitizer build: empty, address (with undefined) or thread")
set_property(CACHE QE_SANITIZE PROPERTY STRINGS "" address thread)

if(QE_SANITIZE STREQUAL "address")
  set(qe_sanitize_flags -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
elseif(QE_SANITIZE STREQUAL "thread")
  set(qe_sanitize_flags -fsanitize=thread -fno-omit-frame-pointer)
elseif(NOT QE_SANITIZE STREQUAL "")
  message(FATAL_ERROR "QE_SANITIZE must be empty, address or thread")
endif()

if(qe_sanitize_flags)
  if(QE_BUILD_FUZZERS)
    message(FATAL_ERROR "QE_SANITIZE and QE_BUILD_FUZZERS do not go together (scripts/fuzz.sh sets its own)")
  endif()
  add_compile_options(${qe_sanitize_flags})
  # g++ 12 under the sanitizers warns of uninitialised reads inside
  # std::variant that are not there; the build without them keeps the warning.
  add_compile_options(-Wno-maybe-uninitialized)
  add_link_options(${qe_sanitize_flags})
endif()

# A test program with a deliberate data race, to show that the thread
# sanitizer's leg catches one (see HACKING.md). Never on in a real build.
option(QE_DELIBERATE_RACE_TEST "Build the test with a deliberate data race (thread sanitizer check)" OFF)
