# The save file's tool on the .NET runtime (Mono): the record's classes and the runtime's binary
# formatter, which the interop test and the save benchmark run as the reference. Without mono,
# KORAVELLE_INTEROP_PROGRAM stays empty and both say that they skip it.
find_program(KORAVELLE_MONO_PATH mono)
find_program(KORAVELLE_MCS_PATH mcs)
set(KORAVELLE_MONO "")
set(KORAVELLE_INTEROP_PROGRAM "")
if(KORAVELLE_MONO_PATH AND KORAVELLE_MCS_PATH)
    set(KORAVELLE_MONO ${KORAVELLE_MONO_PATH})
    # The assembly is named as the game's library (Koravelle, with the AssemblyVersion in
    # SaveInterop.cs), so that the stream's library record reads as the game writes it.
    set(KORAVELLE_INTEROP_PROGRAM ${CMAKE_BINARY_DIR}/interop/Koravelle.exe)
    add_custom_command(
        OUTPUT ${KORAVELLE_INTEROP_PROGRAM}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/interop
        COMMAND ${KORAVELLE_MCS_PATH} -nologo -warnaserror -out:${KORAVELLE_INTEROP_PROGRAM}
                ${CMAKE_CURRENT_LIST_DIR}/SaveInterop.cs
        DEPENDS ${CMAKE_CURRENT_LIST_DIR}/SaveInterop.cs
        COMMENT "Compiling the save interop tool with mcs")
    add_custom_target(koravelle_interop ALL DEPENDS ${KORAVELLE_INTEROP_PROGRAM})
endif()
