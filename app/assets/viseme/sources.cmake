# The teacher's mouth for every viseme, "<id>_<n>.png", drawn by tools/avatar-art.
file(GLOB VISEME_ART RELATIVE "${CMAKE_CURRENT_LIST_DIR}" CONFIGURE_DEPENDS
  "${CMAKE_CURRENT_LIST_DIR}/*.png")
koutou_area(assets/viseme RESOURCES ${VISEME_ART})
