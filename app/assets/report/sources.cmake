koutou_area(assets/report
  RESOURCES
    robot_perfect.svg robot_good.svg robot_tryagain.svg robot_sad.svg
)
