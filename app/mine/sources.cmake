koutou_area(mine
)
