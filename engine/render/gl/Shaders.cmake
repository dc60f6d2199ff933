# Embeds the shaders of engine/render/gl/shaders/ into koravelle_engine: a build step turns them
# into one generated source, made again whenever a shader or the script changes. Adding or
# removing a shader file reconfigures (CONFIGURE_DEPENDS); its constant is declared in
# engine/render/gl/EmbeddedShaders.h.
set(shader_dir ${CMAKE_CURRENT_LIST_DIR}/shaders)
set(embed_script ${CMAKE_CURRENT_LIST_DIR}/EmbedShaders.cmake)
file(GLOB shader_files CONFIGURE_DEPENDS ${shader_dir}/*.glsl)
set(embedded ${CMAKE_CURRENT_BINARY_DIR}/EmbeddedShaders.cpp)
add_custom_command(
    OUTPUT ${embedded}
    COMMAND ${CMAKE_COMMAND} -DSHADER_DIR=${shader_dir} -DSOURCE_ROOT=${PROJECT_SOURCE_DIR}
            -DOUTPUT=${embedded} -P ${embed_script}
    DEPENDS ${shader_files} ${embed_script}
    COMMENT "Embedding the shaders"
    VERBATIM)
target_sources(koravelle_engine PRIVATE ${embedded})
