koutou_area(assets/photo
  RESOURCES
    rotate.svg camera.svg speaker.svg hint.svg
)
