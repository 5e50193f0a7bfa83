# The teacher's layers and the robot, drawn by tools/avatar-art.
file(GLOB AVATAR_ART RELATIVE "${CMAKE_CURRENT_LIST_DIR}" CONFIGURE_DEPENDS
  "${CMAKE_CURRENT_LIST_DIR}/*.png" "${CMAKE_CURRENT_LIST_DIR}/*.json")
koutou_area(assets/avatar RESOURCES ${AVATAR_ART})
