# Every module is a library that sees only its own folder and the folders of the modules it
# links. Sources include by path from the repository's top ("platform/core/engine.hpp"), but no
# target gets the top itself as an include directory: each module gets an include root of its
# own in the build tree, holding a link to its folder only, and passes it on to the modules that
# link it. An include of a module that is not linked below does not compile.
set(PARKING_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include_roots)

# The include root of `target`, holding links to `paths` (folders or files, relative to the top).
function(parking_include_root target)
  set(root ${PARKING_INCLUDE_ROOTS}/${target})
  file(REMOVE_RECURSE ${root})
  foreach(path ${ARGN})
    get_filename_component(parent ${root}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${path} ${root}/${path} SYMBOLIC)
  endforeach()
  if(TARGET ${target})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      target_include_directories(${target} INTERFACE ${root})
    else()
      target_include_directories(${target} PUBLIC ${root})
    endif()
  endif()
endfunction()

# The libraries SDL2, Box2D, OpenAL, SQLite and libcurl are reached through backends/ only. Their
# headers sit in the compiler's default search path, so the modules above the backends get a
# folder of stand-ins that comes first and stops the build with a message.
set(PARKING_REFUSED_HEADERS ${CMAKE_BINARY_DIR}/refused_headers)
function(parking_write_refused_headers)
  file(REMOVE_RECURSE ${PARKING_REFUSED_HEADERS})
  foreach(dir ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
    foreach(pattern SDL2/*.h box2d/*.h AL/*.h curl/*.h sqlite3*.h)
      file(GLOB headers RELATIVE ${dir} ${dir}/${pattern})
      foreach(header ${headers})
        file(WRITE ${PARKING_REFUSED_HEADERS}/${header}
          "#error \"<${header}> belongs to a backend: only backends/ include it (docs/architecture.md, Layers)\"\n")
      endforeach()
    endforeach()
  endforeach()
endfunction()
parking_write_refused_headers()

function(parking_refuse_library_headers target)
  target_include_directories(${target} BEFORE PRIVATE ${PARKING_REFUSED_HEADERS})
endfunction()

# parking_module(TARGET FOLDER folder [SOURCES files...] [HEADERS paths...] [LINKS libs...]
#                [PRIVATE_LINKS libs...] [BACKEND] [HEADER_ONLY])
# The library of one folder: its .cpp files unless SOURCES are given, a header-only (interface)
# library when there are none. Its include root holds the folder, or the HEADERS paths. A module
# outside backends/ may not include the backends' libraries.
function(parking_module target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "BACKEND;HEADER_ONLY" "FOLDER"
    "SOURCES;LINKS;PRIVATE_LINKS;HEADERS")
  if(NOT arg_SOURCES AND NOT arg_HEADER_ONLY)
    file(GLOB arg_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${arg_FOLDER}/*.cpp)
  endif()
  if(NOT arg_HEADERS)
    set(arg_HEADERS ${arg_FOLDER})
  endif()
  if(arg_SOURCES)
    add_library(${target} STATIC ${arg_SOURCES})
    target_link_libraries(${target} PUBLIC ${arg_LINKS} PRIVATE ${arg_PRIVATE_LINKS})
    parking_warnings(${target})
    if(NOT arg_BACKEND)
      parking_refuse_library_headers(${target})
    endif()
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${arg_LINKS})
  endif()
  parking_include_root(${target} ${arg_HEADERS})
endfunction()
