# Runs after CPack has made the Debian package (CPACK_POST_BUILD_SCRIPTS). CPack gives every
# package with a shared object below /usr/lib a postinst and a postrm that call ldconfig. The
# SQLite extension lies in the private folder /usr/lib/doxarel, which the dynamic linker never
# searches, so the package is unpacked and packed again without those two scripts.
find_program(DPKG_DEB dpkg-deb REQUIRED)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "\\.deb$")
        continue()
    endif()
    set(tree "${package}.tree")
    file(REMOVE_RECURSE "${tree}")
    execute_process(COMMAND ${DPKG_DEB} --raw-extract "${package}" "${tree}" COMMAND_ERROR_IS_FATAL ANY)
    foreach(script postinst postrm)
        if(EXISTS "${tree}/DEBIAN/${script}")
            file(STRINGS "${tree}/DEBIAN/${script}" lines)
            list(FILTER lines EXCLUDE REGEX "^(#!.*|set -e|if .*|fi|[ \t]*ldconfig[ \t]*|[ \t]*)$")
            if(lines)
                message(FATAL_ERROR "${script} does more than call ldconfig: ${lines}")
            endif()
            file(REMOVE "${tree}/DEBIAN/${script}")
        endif()
    endforeach()
    execute_process(COMMAND ${DPKG_DEB} --root-owner-group --build "${tree}" "${package}"
                    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE "${tree}")
endforeach()
