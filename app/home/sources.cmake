koutou_area(home
)
