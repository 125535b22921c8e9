# The pages the main menu opens in the player's browser ("Friends": how to
# play with friends on a local network; "News": this version's release
# notes), written from resources/pages/ with the project's version and
# release date into <build>/pages/, installed into share/glimmerfall/pages/
# (cmake/Install.cmake), and found by the running program: the installed
# copy beside its own folder when it runs from its installed place, else
# the build tree's. Written into a source of the given library.
set(GF_PAGES_DESTINATION ${CMAKE_INSTALL_DATADIR}/glimmerfall/pages)
set(GF_PAGES_DIR ${CMAKE_BINARY_DIR}/pages)
set(GF_PAGE_NAMES friends.html news.html)
set(GF_PAGE_FILES "")
foreach(page IN LISTS GF_PAGE_NAMES)
  list(APPEND GF_PAGE_FILES ${GF_PAGES_DIR}/${page})
endforeach()

function(gf_game_pages library)
  foreach(page IN LISTS GF_PAGE_NAMES)
    configure_file(${CMAKE_SOURCE_DIR}/resources/pages/${page}.in ${GF_PAGES_DIR}/${page} @ONLY)
  endforeach()

  set(installed "${GF_PAGES_DESTINATION}")
  if(NOT IS_ABSOLUTE "${installed}")
    set(installed "${CMAKE_INSTALL_PREFIX}/${installed}")
  endif()
  file(RELATIVE_PATH installed_pages "${CMAKE_INSTALL_FULL_BINDIR}" "${installed}")
  set(out ${CMAKE_BINARY_DIR}/generated/GamePagesFolders.cpp)
  file(CONFIGURE OUTPUT ${out} CONTENT
"// Written at configure time: where the program finds its pages.
#include \"screens/GamePages.h\"

namespace GamePages {

const char* const kInstalledFromProgram = \"${installed_pages}\";
const char* const kBuildTree = \"${GF_PAGES_DIR}\";

}  // namespace GamePages
" @ONLY)
  target_sources(${library} PRIVATE ${out})
endfunction()
