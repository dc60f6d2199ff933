# Installation and packages. `cmake --install` lays out the game under any prefix as a Debian
# system lays out a game: the program in games/, its content in share/games/koravelle/, the
# desktop entry, the hicolor icons, the manual page and the copyright and changelog under share/.
# `cpack` (scripts/release) makes the .deb from that tree and a .tar.gz that runs where it is
# unpacked: koravelle beside content/. The program finds its content from where it lies, so the
# same binary serves both.

set(KORAVELLE_INSTALL_PROGRAMDIR "games" CACHE STRING "Folder of the program, under the prefix")
set(KORAVELLE_INSTALL_CONTENTDIR "share/games/koravelle"
    CACHE STRING "Folder of the game's content, under the prefix")
set(KORAVELLE_MAINTAINER
    "Koravelle maintainers <maintainers@users.noreply.c-seed-46797c96.example>"
    CACHE STRING "Maintainer named in the package")
file(RELATIVE_PATH content_from_program "/${KORAVELLE_INSTALL_PROGRAMDIR}"
     "/${KORAVELLE_INSTALL_CONTENTDIR}")
target_compile_definitions(koravelle PRIVATE
                           KORAVELLE_CONTENT_FROM_PROGRAM="${content_from_program}")

# In the build tree the program finds the sources' content beside itself, as it finds the
# archive's: a link, so that edits to content/ show at the next start.
get_target_property(program_folder koravelle BINARY_DIR)
file(CREATE_LINK ${PROJECT_SOURCE_DIR}/content ${program_folder}/content SYMBOLIC)

# ---- Files made by the build ----

set(packaging_folder ${PROJECT_BINARY_DIR}/packaging)
add_executable(koravelle_icons ${CMAKE_CURRENT_LIST_DIR}/MakeIcons.cpp)
target_link_libraries(koravelle_icons PRIVATE koravelle_engine koravelle_warnings)
set(icon_sizes 16 22 24 32 48 64 128 256)
set(icon_files)
foreach(size ${icon_sizes})
    list(APPEND icon_files ${packaging_folder}/icons/${size}x${size}/apps/koravelle.png)
endforeach()
add_custom_command(OUTPUT ${icon_files}
                   COMMAND koravelle_icons ${packaging_folder}/icons ${icon_sizes}
                   DEPENDS koravelle_icons
                   COMMENT "Painting the icons")

# The manual page is the program's --help, with the sections it cannot tell added.
find_program(HELP2MAN help2man)
find_program(GZIP gzip)
if(NOT HELP2MAN OR NOT GZIP)
    message(FATAL_ERROR "help2man and gzip make the manual page: scripts/setup installs them")
endif()
set(manual ${packaging_folder}/koravelle.6)
add_custom_command(OUTPUT ${manual}.gz
                   COMMAND ${HELP2MAN} --no-info --section=6 --source=Koravelle
                           --version-string=${PROJECT_VERSION}
                           "--name=a third-person life-simulation game"
                           --include=${CMAKE_CURRENT_LIST_DIR}/koravelle.h2m
                           --output=${manual} $<TARGET_FILE:koravelle>
                   COMMAND ${GZIP} -9nf ${manual}
                   DEPENDS koravelle ${CMAKE_CURRENT_LIST_DIR}/koravelle.h2m
                   COMMENT "Writing the manual page")
add_custom_command(OUTPUT ${packaging_folder}/changelog.gz
                   COMMAND ${GZIP} -9nc ${CMAKE_CURRENT_LIST_DIR}/changelog
                           > ${packaging_folder}/changelog.gz
                   DEPENDS ${CMAKE_CURRENT_LIST_DIR}/changelog)
add_custom_target(koravelle_packaging ALL
                  DEPENDS ${icon_files} ${manual}.gz ${packaging_folder}/changelog.gz)

# ---- The installed tree (the component "game", installed by default) ----

# A stripped install (the packages) also drops the toolchain's .comment notes, as Debian's own
# packages do.
function(koravelle_install_program destination component)
    install(TARGETS koravelle RUNTIME DESTINATION ${destination} COMPONENT ${component} ${ARGN})
    install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}/koravelle\"
                COMMAND_ERROR_IS_FATAL ANY)
        endif()" COMPONENT ${component} ${ARGN})
endfunction()

koravelle_install_program(${KORAVELLE_INSTALL_PROGRAMDIR} game)
# The whole folder, whatever scenes and assets it holds.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${KORAVELLE_INSTALL_CONTENTDIR}
        COMPONENT game)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/koravelle.desktop DESTINATION share/applications
        COMPONENT game)
install(DIRECTORY ${packaging_folder}/icons/ DESTINATION share/icons/hicolor COMPONENT game)
install(FILES ${manual}.gz DESTINATION share/man/man6 COMPONENT game)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${packaging_folder}/changelog.gz
        DESTINATION share/doc/koravelle COMPONENT game)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides DESTINATION share/lintian/overrides
        RENAME koravelle COMPONENT game)

# ---- The archive's tree (the component "archive", only in the .tar.gz) ----

koravelle_install_program(. archive EXCLUDE_FROM_ALL)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION content COMPONENT archive
        EXCLUDE_FROM_ALL)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${PROJECT_SOURCE_DIR}/README.md DESTINATION .
        COMPONENT archive EXCLUDE_FROM_ALL)
install(FILES ${packaging_folder}/icons/256x256/apps/koravelle.png DESTINATION .
        COMPONENT archive EXCLUDE_FROM_ALL)

# ---- Packages ----

set(CPACK_PACKAGE_NAME koravelle)
set(CPACK_PACKAGE_VENDOR "Koravelle maintainers")
set(CPACK_PACKAGE_CONTACT "${KORAVELLE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "third-person life-simulation game")
set(CPACK_PACKAGE_DESCRIPTION_FILE ${CMAKE_CURRENT_LIST_DIR}/description.txt)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_SOURCE_DIR}/build/packages)
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_STRIP_FILES ON)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PackageGenerators.cmake)
# Passed on to PackageGenerators.cmake, as cpack keeps the variables named CPACK_*.
set(CPACK_KORAVELLE_BUILD_DIR ${PROJECT_BINARY_DIR})
string(TOLOWER "koravelle-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}"
       CPACK_KORAVELLE_ARCHIVE_NAME)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program links, as dpkg-shlibdeps finds them; the HUD's typeface is read at
# run time, so its package is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
