# The one written table of the code's layers; the README points here instead of repeating it.
# Fails when game/ includes a third-party header, engine/ includes anything of game/, a folder
# includes a folder of a higher layer (or a game folder one of its own layer), or a folder has
# no layer.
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
set(engine_layers "math" "core settings serialization" "scene input" "physics animation ui"
                  "cameras ik tween" "platform" "audio render"
                  "navigation cutscene vehicles services" "tools")
#
# The game's layers, lowest first. Every game folder may include any engine folder. A game
# folder may include folders of the layers below its own, never one above, and folders that
# share a layer know nothing of each other, so no circle can form among them.
#   0 ads                   the ads facade, adapter and analytics live from the first scene to
#                           the last and need nothing of the game
#   1 core                  the game manager and update hub, progression, the HUD, scene
#                           loading, the helpers; it sends analytics through ads, and reaches
#                           the player's input and hand IK only through its own PlayerControl
#                           and IHandIK, which the character implements
#   2 save camera menus     the save record and file need only core's singleton; the camera rig
#                           runs from the hub and reads the player's control through
#                           PlayerControl and the model it follows through its own
#                           ICameraTarget; the splash, menus and level selection know
#                           progression and the ads facade, nothing of a level
#   3 character             locomotion, input and humanoid behaviour, followers and IK: input
#                           moves the player relative to the camera rig; the humanoid starts
#                           actions and animation-event tables through its own HumanoidAction
#                           and AnimationEventTable, which guidance implements
#   4 guidance vehicles     interaction zones, actions, dialogue and cutscenes drive the
#                           humanoid and the cameras; the vehicle modes swap the walking player
#                           and its camera for the bicycle or the car (today they reach both
#                           through the game manager alone, so they could sit lower)
#   5 props                 the scene reference boards and mini-games bind all of the above
#   6 bot                   plays the menus and the levels, on top of everything
# A new game folder must be given a layer here.
set(game_layers "ads" "core" "save camera menus" "character" "guidance vehicles" "props" "bot")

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
foreach(f ${engine_files})
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"game/")
    foreach(line ${lines})
        list(APPEND problems "${f}: ${line}")
    endforeach()
endforeach()

# Checks the includes of `files` (under ${ROOT}/${tree}) of other folders of the same tree
# against `layers`. With `siblings_apart`, folders of one layer may not include each other.
function(check_layers tree files layers siblings_apart)
    set(level 0)
    foreach(layer ${layers})
        string(REPLACE " " ";" folders "${layer}")
        foreach(folder ${folders})
            set(layer_of_${folder} ${level})
        endforeach()
        math(EXPR level "${level} + 1")
    endforeach()
    foreach(f ${files})
        file(RELATIVE_PATH relative ${ROOT}/${tree} ${f})
        string(REGEX REPLACE "/.*" "" from ${relative})
        if(NOT DEFINED layer_of_${from})
            list(APPEND problems "${f}: ${tree}/${from} has no layer in CheckLayering.cmake")
            continue()
        endif()
        file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"${tree}/")
        foreach(line ${lines})
            if(NOT line MATCHES "\"${tree}/([^/\"]+)/")
                continue()
            endif()
            set(to ${CMAKE_MATCH_1})
            if(NOT DEFINED layer_of_${to})
                list(APPEND problems "${f}: ${line} (${tree}/${to} has no layer)")
            elseif(layer_of_${to} GREATER layer_of_${from})
                list(APPEND problems "${f}: ${line} (${tree}/${from} is below ${tree}/${to})")
            elseif(siblings_apart AND layer_of_${to} EQUAL layer_of_${from}
                   AND NOT to STREQUAL from)
                list(APPEND problems
                     "${f}: ${line} (${tree}/${from} and ${tree}/${to} share a layer)")
            endif()
        endforeach()
    endforeach()
    set(problems "${problems}" PARENT_SCOPE)
endfunction()

check_layers(engine "${engine_files}" "${engine_layers}" OFF)
check_layers(game "${game_files}" "${game_layers}" ON)

if(problems)
    list(JOIN problems "\n  " text)
    message(FATAL_ERROR "Layering violations:\n  ${text}")
endif()
message(STATUS "Layering clean")
