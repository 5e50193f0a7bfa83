koutou_area(assets/panels
  RESOURCES
    record.svg play.svg echo.svg cancel.svg confirm.svg wait.svg
    star_active.svg star_inactive.svg
    result_perfect.svg result_good.svg result_tryagain.svg
)
