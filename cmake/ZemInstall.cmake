# cmake --install build --prefix P: the headers, the four libraries, P/lib/pkgconfig/zem.pc and a CMake
# package, ZEM::zem.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/zem DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(TARGETS ZEMPM ZEMCORE2 ZEMEDIT1 zemapp EXPORT ZemTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT ZemTargets NAMESPACE ZEM:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/ZEM)

include(CMakePackageConfigHelpers)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/ZEMConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/ZEMConfig.cmake
                              INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/ZEM)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/ZEMConfigVersion.cmake COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/ZEMConfig.cmake ${PROJECT_BINARY_DIR}/ZEMConfigVersion.cmake
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/ZEM)

configure_file(${PROJECT_SOURCE_DIR}/cmake/zem.pc.in ${PROJECT_BINARY_DIR}/zem.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/zem.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
