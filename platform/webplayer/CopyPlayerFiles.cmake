# Copies the browser player's scripts, modules and licences (not its source maps) from SOURCE to
# DEST. A missing SOURCE (the node packages are not installed yet) leaves DEST as it is: the
# program then plays its movie windows with its own renderer.
if(NOT EXISTS "${SOURCE}/ruffle.js")
    message(WARNING "${SOURCE} has no ruffle.js: run scripts/install-deps")
    return()
endif()
file(GLOB files "${SOURCE}/*.js" "${SOURCE}/*.wasm" "${SOURCE}/LICENSE*" "${SOURCE}/package.json")
file(MAKE_DIRECTORY "${DEST}")
foreach(f ${files})
    file(COPY "${f}" DESTINATION "${DEST}")
endforeach()
