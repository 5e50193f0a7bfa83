koutou_area(course
)
