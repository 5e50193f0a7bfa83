koutou_area(component/ContentSelector
)
