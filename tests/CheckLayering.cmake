# Fails when game/ includes a third-party header, engine/ includes anything of game/, or an
# engine folder includes a folder of a higher layer.
#
# The engine's layers, lowest first. A folder may include folders of its own layer and of the
# layers below it, never one above: core knows nothing of scene files, input nothing of the
# widgets that read it, and the devices (platform) sit above everything they serve.
#   0 math                          vectors and rotations
#   1 core settings serialization   objects, lifecycle, the frame, the type registry; the
#                                   world's settings store (it logs through core); object
#                                   graphs in files, the atomic file writes both stores use and
#                                   the bounded file read every reader uses
#   2 scene input                   scene files and loading; named axes, buttons, the screen
#   3 physics animation ui          the modules that components of a scene are made of
#   4 cameras ik tween              built on physics, animation and the widgets
#   5 platform                      the window, the device input, the real-time loop
#   6 audio render                  mixing and drawing, on the platform's devices
#   7 navigation cutscene vehicles services
#                                   meshes built from the scene's colliders and drawn meshes;
#                                   timelines driving animators, cameras and sound; vehicles'
#                                   controls; the platform's services
#   8 tools                         the developer overlay, which looks into everything below
# A new engine folder must be given a layer here.
set(layers "math" "core settings serialization" "scene input" "physics animation ui"
           "cameras ik tween" "platform" "audio render" "navigation cutscene vehicles services"
           "tools")
file(GLOB_RECURSE game_files ${ROOT}/game/*.h ${ROOT}/game/*.cpp)
file(GLOB_RECURSE engine_files ${ROOT}/engine/*.h ${ROOT}/engine/*.cpp)
set(problems "")
foreach(f ${game_files})
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${lines})
        if(line MATCHES "<([^>]+)>")
            # Standard library headers have neither a dot nor a slash in their names.
            if(CMAKE_MATCH_1 MATCHES "[./]")
                list(APPEND problems "${f}: ${line}")
            endif()
        elseif(line MATCHES "\"([^\"]+)\"")
            if(NOT CMAKE_MATCH_1 MATCHES "^(engine|game)/")
                list(APPEND problems "${f}: ${line}")
            endif()
        endif()
    endforeach()
endforeach()
set(level 0)
foreach(layer ${layers})
    string(REPLACE " " ";" folders "${layer}")
    foreach(folder ${folders})
        set(layer_of_${folder} ${level})
    endforeach()
    math(EXPR level "${level} + 1")
endforeach()
foreach(f ${engine_files})
    file(RELATIVE_PATH relative ${ROOT}/engine ${f})
    string(REGEX REPLACE "/.*" "" from ${relative})
    if(NOT DEFINED layer_of_${from})
        list(APPEND problems "${f}: engine/${from} has no layer in CheckLayering.cmake")
        continue()
    endif()
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"(game|engine)/")
    foreach(line ${lines})
        if(line MATCHES "\"game/")
            list(APPEND problems "${f}: ${line}")
        elseif(line MATCHES "\"engine/([^/\"]+)/")
            set(to ${CMAKE_MATCH_1})
            if(NOT DEFINED layer_of_${to})
                list(APPEND problems "${f}: ${line} (engine/${to} has no layer)")
            elseif(layer_of_${to} GREATER layer_of_${from})
                list(APPEND problems
                     "${f}: ${line} (engine/${from} is below engine/${to})")
            endif()
        endif()
    endforeach()
endforeach()
if(problems)
    list(JOIN problems "\n  " text)
    message(FATAL_ERROR "Layering violations:\n  ${text}")
endif()
message(STATUS "Layering clean")
