# Writes OUTPUT, a C++ source that holds every .glsl file of SHADER_DIR as a string constant of
# engine::shaders, named after the file: lit_fragment.glsl becomes kLitFragment. Run by the build
# (see Shaders.cmake) whenever a shader changes, so the program ships with its shaders inside.
#   cmake -DSHADER_DIR=<dir> -DSOURCE_ROOT=<repository> -DOUTPUT=<file.cpp> -P EmbedShaders.cmake
file(GLOB shaders RELATIVE ${SHADER_DIR} ${SHADER_DIR}/*.glsl)
list(SORT shaders)
file(RELATIVE_PATH folder ${SOURCE_ROOT} ${SHADER_DIR})
set(text "// Made by engine/render/gl/EmbedShaders.cmake from ${folder}/; edit the .glsl files.\n")
string(APPEND text "#include \"engine/render/gl/EmbeddedShaders.h\"\n\nnamespace engine::shaders {\n")
foreach(shader IN LISTS shaders)
    file(READ ${SHADER_DIR}/${shader} source)
    if(source MATCHES "\\)glsl\"")
        message(FATAL_ERROR "${folder}/${shader} contains )glsl\", which ends the string it is "
                            "embedded in")
    endif()
    # lit_fragment.glsl -> kLitFragment
    string(REGEX REPLACE "\\.glsl$" "" stem ${shader})
    string(REPLACE "_" ";" words ${stem})
    set(name "k")
    foreach(word IN LISTS words)
        string(SUBSTRING ${word} 0 1 first)
        string(SUBSTRING ${word} 1 -1 rest)
        string(TOUPPER ${first} first)
        string(APPEND name ${first}${rest})
    endforeach()
    string(APPEND text "\nconst ShaderFile ${name}{\"${folder}/${shader}\", R\"glsl(${source})glsl\"};\n")
endforeach()
string(APPEND text "\n}  // namespace engine::shaders\n")
file(WRITE ${OUTPUT} "${text}")
