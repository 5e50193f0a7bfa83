koutou_area(assets/home
  RESOURCES
    topic.svg camera.svg freetalk.svg close.svg
)
