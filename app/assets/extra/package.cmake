# The additional resource package: a compiled resource file of its own,
# packaged inside the app and mounted at start (AdditionalResourcePackage).
set(KOUTOU_EXTRA_RCC "${CMAKE_CURRENT_BINARY_DIR}/koutou-extra.rcc")
qt_add_binary_resources(koutou_extra_package
  "${CMAKE_CURRENT_LIST_DIR}/extra.qrc"
  DESTINATION "${KOUTOU_EXTRA_RCC}"
)
set_source_files_properties("${KOUTOU_EXTRA_RCC}" PROPERTIES GENERATED TRUE QT_RESOURCE_ALIAS koutou-extra.rcc)
qt_add_resources(koutou_core "koutou_extra_package_file"
  PREFIX "/Koutou/assets"
  FILES "${KOUTOU_EXTRA_RCC}"
)
add_dependencies(koutou_core koutou_extra_package)
