koutou_area(assets/home
  RESOURCES
    close.svg
)
