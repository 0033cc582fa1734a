graph [
  directed 0
  name "layout"
  node [
    id 0
    p "(4,5,6)"
  ]
  node [
    id 1
    p "(-1,0.5,nan)"
  ]
  node [
    id 2
  ]
  node [
    id 3
  ]
  edge [
    source 0
    target 1
    p "()"
  ]
  edge [
    source 1
    target 2
    p "((1,1,0), (2,2,0))"
  ]
  edge [
    source 3
    target 0
  ]
]
