koutou_area(course/contentItems
)
