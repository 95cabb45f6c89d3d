# The order of the libraries, lowest first.  A library may link only
# libraries that stand before it; names joined by "|" share a place and may
# not link each other.  Every tarno_ library of the build has a place here,
# so that links run one way and no cycle can form.  Places of libraries not
# built yet are kept, so that each lands where it belongs.
set(TARNO_LAYERS
  # the base
  tarno_sys tarno_eject tarno_misc tarno_ucs tarno_markup tarno_layout
  tarno_heap
  tarno_types tarno_auditmakers
  "tarno_list|tarno_univ"
  tarno_zlib
  tarno_lex tarno_parse tarno_check
  tarno_page
  # the command layers
  tarno_transfs tarno_decide tarno_infer tarno_rules tarno_refine tarno_test
  tarno_manage tarno_select tarno_report
  tarno_browse
  # the peer's host lookup
  tarno_internet
  tarno_window tarno_user
  # the program: the root registry and the command table, which name
  # functions of every layer
  tarno_registry)

# tarno_write_links(<file>): one line "<library> <linked>..." for every
# static library of the build, from the directory tree under the top.
function(tarno_write_links file)
  set(text "")
  set(dirs ${PROJECT_SOURCE_DIR})
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t ${targets})
      get_target_property(type ${t} TYPE)
      if(type STREQUAL "STATIC_LIBRARY")
        get_target_property(links ${t} LINK_LIBRARIES)
        if(NOT links)
          set(links "")
        endif()
        string(APPEND text "${t}")
        foreach(l ${links})
          # A link added from another directory comes between markers.
          if(NOT l MATCHES "^::@")
            string(APPEND text " ${l}")
          endif()
        endforeach()
        string(APPEND text "\n")
      endif()
    endforeach()
  endwhile()
  file(WRITE ${file} "${text}")
endfunction()
