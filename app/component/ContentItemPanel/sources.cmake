koutou_area(component/ContentItemPanel
)
