koutou_area(component/QXTextBlock
)
