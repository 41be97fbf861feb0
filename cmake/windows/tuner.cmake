# The checks of OarlumeTuner.exe as players get it: its imports and form, its version resource
# and manifest, the tuning page and a cross-site attack in Chromium against it under wine, and a
# double-click. Takes the oarlume-sim target (simulator.cmake), the Oarlume target and the host
# build's oarlume-sim; gives the tests.

# Nothing but system DLLs, stripped, unpacked, at most 8 MiB; and a program bound to
# libwinpthread-1.dll, which the check must reject.
add_test(NAME windows.tunerImports
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/checkTunerImports.sh ${OARLUME_OBJDUMP}
            $<TARGET_FILE:oarlume-sim>)
add_executable(tunerImportFixture ${CMAKE_SOURCE_DIR}/tests/windows/tunerImportFixture.cpp)
# Stripped, so that the DLL is its one fault.
target_link_options(tunerImportFixture PRIVATE -s)
target_link_libraries(tunerImportFixture PRIVATE -Wl,-Bdynamic winpthread)
add_test(NAME windows.tunerImportsRejectDllBeside
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/checkTunerImports.sh ${OARLUME_OBJDUMP}
            $<TARGET_FILE:tunerImportFixture>)
set_tests_properties(windows.tunerImportsRejectDllBeside PROPERTIES
    PASS_REGULAR_EXPRESSION "FAIL: imports libwinpthread-1\\.dll")

# What Windows' Properties and scanners read: the version resource and the manifest; the DLL,
# which has no manifest, must fail the manifest check.
add_test(NAME windows.tunerVersionResource
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/checkVersion.sh ${OARLUME_OBJDUMP}
            ${OARLUME_STRINGS} $<TARGET_FILE:oarlume-sim> ${PROJECT_VERSION} OarlumeTuner.exe)
add_test(NAME windows.tunerManifest
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/checkManifest.sh ${OARLUME_OBJDUMP}
            ${OARLUME_STRINGS} $<TARGET_FILE:oarlume-sim>)
add_test(NAME windows.tunerManifestRejectsMissing
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/checkManifest.sh ${OARLUME_OBJDUMP}
            ${OARLUME_STRINGS} $<TARGET_FILE:Oarlume>)
set_tests_properties(windows.tunerManifestRejectsMissing PROPERTIES
    PASS_REGULAR_EXPRESSION "FAIL: no manifest resource")

# The browser checks of the Linux build, against the exe under wine: the page as a tuner uses it
# (its figures those of the Linux ride --json, Save keeping FILE.bak) and a page of another
# origin trying every write. They skip (77) without node, tests/browser's packages or Chromium.
set(tunerRunner --runner ${CMAKE_SOURCE_DIR}/cmake/wineRun.sh)
add_test(NAME windows.tunerServePage
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/browserCheck.sh ${CMAKE_SOURCE_DIR}
            checkServe.mjs $<TARGET_FILE:oarlume-sim> ${tunerRunner}
            --ride ${OARLUME_HOST_SIMULATOR} --shots ${CMAKE_BINARY_DIR}/browser)
add_test(NAME windows.tunerCrossSite
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/browserCheck.sh ${CMAKE_SOURCE_DIR}
            checkCrossSite.mjs $<TARGET_FILE:oarlume-sim> ${tunerRunner})
set_tests_properties(windows.tunerServePage windows.tunerCrossSite PROPERTIES
    SKIP_RETURN_CODE 77)

# A double-click: no arguments, the Oarlume.ini beside the exe, the page's address handed to
# the browser (a recorder in wine's browser setting), a taken default port passed by.
add_test(NAME windows.tunerDoubleClick
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/doubleClick.sh
            ${CMAKE_SOURCE_DIR}/cmake/wineRun.sh $<TARGET_FILE:oarlume-sim>
            ${CMAKE_SOURCE_DIR}/Oarlume.ini)
