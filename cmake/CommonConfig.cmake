# Compiler settings shared by every target of the project.
set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

add_library(luckydraw_common INTERFACE)
target_compile_definitions(luckydraw_common INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CAST_TO_ASCII
  QT_STRICT_ITERATORS
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_NO_URL_CAST_FROM_STRING
  QT_USE_QSTRINGBUILDER
)
if(MSVC)
  target_compile_options(luckydraw_common INTERFACE /W4 /utf-8)
else()
  target_compile_options(luckydraw_common INTERFACE -Wall -Wextra)
  if(LUCKYDRAW_WERROR)
    target_compile_options(luckydraw_common INTERFACE -Werror)
  endif()
endif()
