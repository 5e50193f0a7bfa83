koutou_area(component/Login
)
