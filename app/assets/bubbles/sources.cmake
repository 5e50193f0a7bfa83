koutou_area(assets/bubbles
  RESOURCES
    play.svg translate.svg echo.svg back.svg previous.svg next.svg
)
