# Installing like a Linux desktop program (GNU layout under CMAKE_INSTALL_PREFIX):
#   bin/                                   flowmere, flowmere-cli, zox_upgrade
#   lib/<multiarch>/flowmere/              flowmere_report_pdf.so, the CLI's PDF report module
#   share/flowmere/                        LANGUAGE.INI, Flowmere_*.LNG, FlowmereManual_*.pdf
#   share/applications/                    flowmere.desktop, flowmere-zox-upgrade.desktop
#   share/mime/packages/flowmere.xml       the measurement file types
#   share/icons/hicolor/{scalable,NxN}/apps/flowmere.{svg,png}
#   share/man/man1/                        manual pages made from each program's --help
# The programs find their data through support/DataFiles.h (../share/flowmere/ beside bin/), and
# an installed program writes nothing into the prefix. Icons and manual pages are made at build
# time into the build folder (never beside the programs: a build's bin/ has no share/ next to it).
include(GNUInstallDirs)

set(FLOWMERE_DATA_DESTINATION ${CMAKE_INSTALL_DATADIR}/flowmere)

set(programs)
foreach(program flowmere flowmere-cli zox_upgrade)
  if(TARGET ${program})
    list(APPEND programs ${program})
  endif()
endforeach()
install(TARGETS ${programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The PDF report module flowmere-cli loads (src/pdf/ReportPdfModule.h), in the program's private
# library folder; the CLI finds it relative to its own folder.
if(TARGET flowmere_report_pdf)
  install(TARGETS flowmere_report_pdf LIBRARY DESTINATION ${FLOWMERE_MODULE_DESTINATION})
endif()

# The files the programs look up at run time. The build copies the same files beside the programs.
install(FILES ${FLOWMERE_RUNTIME_DATA_FILES} DESTINATION ${FLOWMERE_DATA_DESTINATION})
# The user manuals are rendered into the build's bin/ when their tools are there; whatever was
# rendered is installed.
install(CODE "
  file(GLOB manuals \"${CMAKE_BINARY_DIR}/bin/FlowmereManual_*.pdf\")
  if(manuals)
    file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${FLOWMERE_DATA_DESTINATION}\" TYPE FILE FILES \${manuals})
  endif()")

# Desktop integration: menu entries, file types, icons.
set(data ${CMAKE_SOURCE_DIR}/data)
if(TARGET flowmere)
  install(FILES ${data}/flowmere.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${data}/flowmere.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
endif()
# The upgrader's entry only where it has a window to open (Exec gives no arguments).
if(TARGET zox_upgrade)
  get_target_property(upgrader_definitions zox_upgrade COMPILE_DEFINITIONS)
endif()
if(upgrader_definitions MATCHES "FLOWMERE_UPGRADER_WINDOW")
  install(FILES ${data}/flowmere-zox-upgrade.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
endif()
install(FILES ${data}/flowmere.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

find_program(FLOWMERE_RSVG_CONVERT rsvg-convert)
if(FLOWMERE_RSVG_CONVERT)
  set(icons)
  foreach(size 16 24 32 48 64 128 256)
    set(icon ${CMAKE_BINARY_DIR}/icons/hicolor/${size}x${size}/apps/flowmere.png)
    add_custom_command(OUTPUT ${icon}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/hicolor/${size}x${size}/apps
      COMMAND ${FLOWMERE_RSVG_CONVERT} --width ${size} --height ${size} --output ${icon} ${data}/flowmere.svg
      DEPENDS ${data}/flowmere.svg
      COMMENT "Rendering the ${size}x${size} icon"
      VERBATIM)
    list(APPEND icons ${icon})
    install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(flowmere_icons ALL DEPENDS ${icons})
else()
  message(STATUS "rsvg-convert not found: only the scalable icon is installed (./dev setup installs librsvg2-bin)")
endif()

# Manual pages from --help (the version is the project's), made fresh by every build that changes
# a program.
find_program(FLOWMERE_HELP2MAN help2man)
find_program(FLOWMERE_GZIP gzip)
if(FLOWMERE_HELP2MAN AND FLOWMERE_GZIP)
  set(pages)
  set(summary_flowmere "show, check and export river-discharge measurements")
  set(summary_flowmere-cli "river-discharge measurements in batch: show, export, summarise, talk to a ZOX meter")
  set(summary_zox_upgrade "load a firmware image into a ZOX meter")
  foreach(program ${programs})
    set(page ${CMAKE_BINARY_DIR}/man/${program}.1)
    add_custom_command(OUTPUT ${page}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
      COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
              ${FLOWMERE_HELP2MAN} --no-info --section=1 --source=Flowmere
              --version-string=${PROJECT_VERSION}
              "--name=${summary_${program}}" --output=${page} $<TARGET_FILE:${program}>
      COMMAND ${FLOWMERE_GZIP} -9nf ${page}
      DEPENDS ${program}
      COMMENT "Writing the manual page of ${program}"
      VERBATIM)
    list(APPEND pages ${page}.gz)
    install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endforeach()
  add_custom_target(flowmere_man_pages ALL DEPENDS ${pages})
else()
  message(STATUS "help2man not found: no manual pages (./dev setup installs it)")
endif()

include(cmake/Package.cmake)
