# The page template of `vkrb draw OUT.html` (web/): with Node.js and npm,
# `npm ci` of web/package-lock.json into <build>/web and web/build.mjs's
# bundle turned into WebTemplate.cpp; without them an empty template, so the
# rest builds and the command says what to install. Sets VEKRA_WEB_PAGE (ON
# or OFF) and VEKRA_WEB_DIR (the folder with node_modules, for the tests).
set(web_src "${PROJECT_SOURCE_DIR}/web")
set(VEKRA_WEB_DIR "${PROJECT_BINARY_DIR}/web" CACHE INTERNAL "")
set(web_cpp "${CMAKE_CURRENT_BINARY_DIR}/WebTemplate.cpp")
option(VEKRA_WEB "the interactive page of vkrb draw OUT.html (needs Node.js and npm)" ON)
find_program(VEKRA_NODE node)
find_program(VEKRA_NPM npm)
if(VEKRA_WEB AND VEKRA_NODE AND VEKRA_NPM)
  set(VEKRA_WEB_PAGE ON CACHE INTERNAL "")
  file(GLOB web_inputs CONFIGURE_DEPENDS "${web_src}/src/*")
  list(APPEND web_inputs "${web_src}/build.mjs")
  set(web_stamp "${VEKRA_WEB_DIR}/node_modules/.package-lock.json")
  file(MAKE_DIRECTORY "${VEKRA_WEB_DIR}")
  # npm trusts the system's certificate authorities as well as Node's own
  # list (a network whose HTTPS goes through its own authority), unless the
  # environment names other ones.
  set(npm_env)
  if(NOT DEFINED ENV{NODE_EXTRA_CA_CERTS} AND EXISTS /etc/ssl/certs/ca-certificates.crt)
    set(npm_env "${CMAKE_COMMAND}" -E env NODE_EXTRA_CA_CERTS=/etc/ssl/certs/ca-certificates.crt)
  endif()
  add_custom_command(OUTPUT "${web_stamp}"
    COMMAND "${CMAKE_COMMAND}" -E copy "${web_src}/package.json" "${web_src}/package-lock.json" "${VEKRA_WEB_DIR}"
    COMMAND ${npm_env} "${VEKRA_NPM}" ci --prefer-offline --no-audit --no-fund --loglevel=error
    WORKING_DIRECTORY "${VEKRA_WEB_DIR}"
    DEPENDS "${web_src}/package.json" "${web_src}/package-lock.json"
    COMMENT "npm ci: the page's renderer and the browser tests' driver (web/package-lock.json)")
  add_custom_command(OUTPUT "${web_cpp}" "${VEKRA_WEB_DIR}/page-template.html"
    COMMAND "${CMAKE_COMMAND}" -E copy_directory "${web_src}/src" "${VEKRA_WEB_DIR}/src"
    COMMAND "${CMAKE_COMMAND}" -E copy "${web_src}/build.mjs" "${VEKRA_WEB_DIR}"
    COMMAND "${VEKRA_NODE}" "${VEKRA_WEB_DIR}/build.mjs" "${web_cpp}" "${VEKRA_WEB_DIR}/page-template.html"
    DEPENDS "${web_stamp}" ${web_inputs}
    COMMENT "Bundling the page template of vkrb draw OUT.html")
else()
  set(VEKRA_WEB_PAGE OFF CACHE INTERNAL "")
  message(STATUS "vkrb draw: no Node.js and npm (scripts/setup-deps.sh web) or VEKRA_WEB off: no .html output")
  file(WRITE "${web_cpp}.new" "#include \"WebTemplate.h\"\nnamespace vkrb::draw {\nconst char WEB_TEMPLATE[] = {0};\nconst std::size_t WEB_TEMPLATE_SIZE = 0;\n}\n")
  configure_file("${web_cpp}.new" "${web_cpp}" COPYONLY)
endif()
find_package(ZLIB REQUIRED)
target_sources(vekra-draw-objects PRIVATE PageData.cpp WebPage.cpp "${web_cpp}")
# The generated WebTemplate.cpp includes WebTemplate.h from here.
target_include_directories(vekra-draw-objects PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
target_link_libraries(vekra-draw-objects PUBLIC ZLIB::ZLIB)
target_link_libraries(vekra-draw PRIVATE ZLIB::ZLIB)
