koutou_area(component/QXSmartLabel
)
