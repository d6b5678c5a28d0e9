# Installing the game: the program, its data, and the launcher `quillon` that
# starts it in the player's run folder. (Tonvox installs itself: sound/.)
include(GNUInstallDirs)

set(QUILLON_INSTALL_DATA ${CMAKE_INSTALL_DATADIR}/quillon/data)

# The program finds libTonvox.so.1 next to it in the build and in the library
# folder once installed.
file(RELATIVE_PATH quillon_bin_to_lib /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${CMAKE_INSTALL_LIBDIR})
set_target_properties(Quillon PROPERTIES INSTALL_RPATH "$ORIGIN/${quillon_bin_to_lib}")
install(TARGETS Quillon RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_BINARY_DIR}/data/ DESTINATION ${QUILLON_INSTALL_DATA})

# One launcher template, written twice: for the build tree (play.sh runs it)
# and for the installed tree, where it finds the program and data from its own place.
set(QUILLON_LAUNCH_PROGRAM "\"$<TARGET_FILE:Quillon>\"")
set(QUILLON_LAUNCH_DATA "\"${CMAKE_BINARY_DIR}/data\"")
configure_file(${CMAKE_CURRENT_LIST_DIR}/quillon.sh.in ${CMAKE_BINARY_DIR}/quillon.configured @ONLY)
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/quillon INPUT ${CMAKE_BINARY_DIR}/quillon.configured
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

file(RELATIVE_PATH quillon_bin_to_data /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${QUILLON_INSTALL_DATA})
set(QUILLON_LAUNCH_PROGRAM "\"$here/Quillon\"")
set(QUILLON_LAUNCH_DATA "\"$here/${quillon_bin_to_data}\"")
configure_file(${CMAKE_CURRENT_LIST_DIR}/quillon.sh.in ${CMAKE_BINARY_DIR}/install/quillon @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/install/quillon DESTINATION ${CMAKE_INSTALL_BINDIR})
